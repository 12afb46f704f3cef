#include "platform/runtime/worker_threads.h"

#include <windows.h>

namespace velorin {

namespace {

struct WorkerStart {
    WorkerJob job;
    void* context;
    int32_t index;
};

DWORD WINAPI runWorker(LPVOID argument) {
    const WorkerStart* start = static_cast<const WorkerStart*>(argument);
    start->job(start->index, start->context);
    return 0;
}

}  // namespace

int32_t runWorkerThreads(int32_t count, WorkerJob job, void* context) {
    if (count > kMaxWorkerThreads) count = kMaxWorkerThreads;
    // Everything lives on the caller's stack: the threads exist only inside this call.
    WorkerStart starts[kMaxWorkerThreads];
    HANDLE handles[kMaxWorkerThreads];
    int32_t onThreads = 0;
    for (int32_t k = 0; k < count; ++k) {
        starts[k] = {job, context, k};
        HANDLE thread = CreateThread(nullptr, 0, runWorker, &starts[k], 0, nullptr);
        if (thread)
            handles[onThreads++] = thread;
        else
            starts[k].job = nullptr;  // runs below, on this thread
    }
    for (int32_t k = 0; k < count; ++k)
        if (!starts[k].job) job(k, context);
    // One wait covers at most MAXIMUM_WAIT_OBJECTS (64) handles, so more workers are joined in groups.
    for (int32_t first = 0; first < onThreads; first += MAXIMUM_WAIT_OBJECTS) {
        const int32_t left = onThreads - first;
        const DWORD group = left < MAXIMUM_WAIT_OBJECTS ? static_cast<DWORD>(left) : MAXIMUM_WAIT_OBJECTS;
        WaitForMultipleObjects(group, handles + first, TRUE, INFINITE);
    }
    for (int32_t k = 0; k < onThreads; ++k) CloseHandle(handles[k]);
    return onThreads;
}

namespace {

DWORD WINAPI runGroupWorker(LPVOID argument) {
    const WorkerGroup::Slot* slot = static_cast<const WorkerGroup::Slot*>(argument);
    slot->group->job(slot->index, slot->group->context);
    return 0;
}

}  // namespace

int32_t startWorkerGroup(WorkerGroup& group, int32_t count, WorkerJob job, void* context) {
    group.job = job;
    group.context = context;
    group.count = count < 0 ? 0 : (count > kMaxWorkerThreads ? kMaxWorkerThreads : count);
    int32_t onThreads = 0;
    for (int32_t k = 0; k < group.count; ++k) {
        WorkerGroup::Slot& slot = group.slots[k];
        slot = {&group, k, false, 0};
        HANDLE thread = CreateThread(nullptr, 0, runGroupWorker, &slot, 0, nullptr);
        slot.onThread = thread != nullptr;
        if (slot.onThread) {
            slot.thread = reinterpret_cast<uintptr_t>(thread);
            ++onThreads;
        }
    }
    return onThreads;
}

void joinWorkerGroup(WorkerGroup& group) {
    for (int32_t k = 0; k < group.count; ++k)
        if (!group.slots[k].onThread) group.job(k, group.context);
    // One at a time: no wait is limited to MAXIMUM_WAIT_OBJECTS handles.
    for (int32_t k = 0; k < group.count; ++k) {
        if (!group.slots[k].onThread) continue;
        HANDLE thread = reinterpret_cast<HANDLE>(group.slots[k].thread);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    group.count = 0;
}

int32_t systemProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors < 1 ? 1 : static_cast<int32_t>(info.dwNumberOfProcessors);
}

}  // namespace velorin
