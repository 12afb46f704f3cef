/*
 * Spreads indexed job calls over system threads, either within one blocking call or as a group
 * started now and joined later. An index whose thread could not be started runs on the calling
 * thread instead.
 */
#include "platform/runtime/worker_threads.h"

#include "platform/runtime/worker_thread_os.h"

namespace velorin {

namespace {

// Also bounds the fixed arrays: a negative count becomes 0, and a larger one drops the indices
// from kMaxWorkerThreads up.
int32_t clampedCount(int32_t count) { return count < 0 ? 0 : (count > kMaxWorkerThreads ? kMaxWorkerThreads : count); }

}  // namespace

int32_t runWorkerThreads(int32_t count, WorkerJob job, void* context) {
    count = clampedCount(count);
    // Everything lives on the caller's stack: the threads exist only inside this call.
    WorkerCall calls[kMaxWorkerThreads];
    uintptr_t threads[kMaxWorkerThreads];
    bool started[kMaxWorkerThreads];
    int32_t onThreads = 0;
    for (int32_t k = 0; k < count; ++k) {
        calls[k] = {job, context, k};
        started[k] = startWorkerThread(&calls[k], threads[k]);
        if (started[k]) ++onThreads;
    }
    // Runs after all starts and before any join, so the caller works through the refused indices
    // while the threads run.
    for (int32_t k = 0; k < count; ++k)
        if (!started[k]) job(k, context);
    for (int32_t k = 0; k < count; ++k)
        if (started[k]) joinWorkerThread(threads[k]);
    return onThreads;
}

int32_t startWorkerGroup(WorkerGroup& group, int32_t count, WorkerJob job, void* context) {
    group.job = job;
    group.context = context;
    group.count = clampedCount(count);
    int32_t onThreads = 0;
    for (int32_t k = 0; k < group.count; ++k) {
        // The thread reads its call from this slot, so the group must stay in place until joined.
        WorkerGroup::Slot& slot = group.slots[k];
        slot = {{job, context, k}, false, 0};
        slot.onThread = startWorkerThread(&slot.call, slot.thread);
        if (slot.onThread) ++onThreads;
    }
    return onThreads;
}

// Refused indices run only here, so the group's work is complete only once this returns.
void joinWorkerGroup(WorkerGroup& group) {
    for (int32_t k = 0; k < group.count; ++k)
        if (!group.slots[k].onThread) group.job(k, group.context);
    for (int32_t k = 0; k < group.count; ++k)
        if (group.slots[k].onThread) joinWorkerThread(group.slots[k].thread);
    // Makes a repeated join do nothing instead of joining the same threads twice.
    group.count = 0;
}

}  // namespace velorin
