#include "platform/runtime/worker_threads.h"

#include <pthread.h>
#include <unistd.h>

namespace velorin {

namespace {

struct WorkerStart {
    WorkerJob job;
    void* context;
    int32_t index;
};

void* runWorker(void* argument) {
    const WorkerStart* start = static_cast<const WorkerStart*>(argument);
    start->job(start->index, start->context);
    return nullptr;
}

}  // namespace

int32_t runWorkerThreads(int32_t count, WorkerJob job, void* context) {
    if (count > kMaxWorkerThreads) count = kMaxWorkerThreads;
    // Everything lives on the caller's stack: the threads exist only inside this call.
    WorkerStart starts[kMaxWorkerThreads];
    pthread_t threads[kMaxWorkerThreads];
    bool started[kMaxWorkerThreads];
    int32_t onThreads = 0;
    for (int32_t k = 0; k < count; ++k) {
        starts[k] = {job, context, k};
        started[k] = pthread_create(&threads[k], nullptr, runWorker, &starts[k]) == 0;
        if (started[k]) ++onThreads;
    }
    for (int32_t k = 0; k < count; ++k)
        if (!started[k]) job(k, context);
    for (int32_t k = 0; k < count; ++k)
        if (started[k]) pthread_join(threads[k], nullptr);
    return onThreads;
}

namespace {

void* runGroupWorker(void* argument) {
    const WorkerGroup::Slot* slot = static_cast<const WorkerGroup::Slot*>(argument);
    slot->group->job(slot->index, slot->group->context);
    return nullptr;
}

}  // namespace

static_assert(sizeof(pthread_t) <= sizeof(uintptr_t));

int32_t startWorkerGroup(WorkerGroup& group, int32_t count, WorkerJob job, void* context) {
    group.job = job;
    group.context = context;
    group.count = count < 0 ? 0 : (count > kMaxWorkerThreads ? kMaxWorkerThreads : count);
    int32_t onThreads = 0;
    for (int32_t k = 0; k < group.count; ++k) {
        WorkerGroup::Slot& slot = group.slots[k];
        slot = {&group, k, false, 0};
        pthread_t thread;
        slot.onThread = pthread_create(&thread, nullptr, runGroupWorker, &slot) == 0;
        if (slot.onThread) {
            slot.thread = static_cast<uintptr_t>(thread);
            ++onThreads;
        }
    }
    return onThreads;
}

void joinWorkerGroup(WorkerGroup& group) {
    for (int32_t k = 0; k < group.count; ++k)
        if (!group.slots[k].onThread) group.job(k, group.context);
    for (int32_t k = 0; k < group.count; ++k)
        if (group.slots[k].onThread) pthread_join(static_cast<pthread_t>(group.slots[k].thread), nullptr);
    group.count = 0;
}

int32_t systemProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n));
}

}  // namespace velorin
