#pragma once

#include <cstdint>

namespace velorin {

// Threads for one burst of parallel work: start them all, wait for all. No platform library leaks
// through this header, so the layers above the runtime may use it.

constexpr int32_t kMaxWorkerThreads = 128;

using WorkerJob = void (*)(int32_t index, void* context);

// Runs job(k, context) for k = 0 .. count - 1 (count clamped to 0 .. kMaxWorkerThreads), each on a
// thread of its own, and returns once every call has returned. A job whose thread cannot be created
// runs on the calling thread once the others are under way, so every index runs exactly once.
// Returns how many jobs ran on threads of their own.
int32_t runWorkerThreads(int32_t count, WorkerJob job, void* context);

// One job call: job(index, context).
struct WorkerCall {
    WorkerJob job;
    void* context;
    int32_t index;
};

// A burst that runs behind the caller: startWorkerGroup returns once the threads are under way and
// joinWorkerGroup waits for all of them. The record must stay in place (and be joined) until then.
struct WorkerGroup {
    struct Slot {
        WorkerCall call;
        bool onThread;
        uintptr_t thread;  // the operating system's thread, as a number
    };
    WorkerJob job = nullptr;
    void* context = nullptr;
    int32_t count = 0;
    Slot slots[kMaxWorkerThreads];
};

// Starts job(k, context) for k = 0 .. count - 1 (clamped as above), each on a thread of its own. A
// job whose thread cannot be created runs on the calling thread inside joinWorkerGroup, so every
// index still runs exactly once. Returns how many jobs run on threads of their own.
int32_t startWorkerGroup(WorkerGroup& group, int32_t count, WorkerJob job, void* context);
void joinWorkerGroup(WorkerGroup& group);

// Processors the operating system reports (at least 1).
int32_t systemProcessorCount();

}  // namespace velorin
