/*
 * Runs one worker call per POSIX thread and carries the thread's id through an integer handle.
 */
#include "platform/runtime/worker_thread_os.h"

#include <pthread.h>
#include <unistd.h>

namespace velorin {

namespace {

void* runCall(void* argument) {
    // Reads the caller's WorkerCall through the pointer, not a copy, so it must outlive the
    // thread.
    const WorkerCall* call = static_cast<const WorkerCall*>(argument);
    call->job(call->index, call->context);
    return nullptr;
}

}  // namespace

// The id has to fit the integer handle, or the casts in start and join would lose bits.
static_assert(sizeof(pthread_t) <= sizeof(uintptr_t));

bool startWorkerThread(const WorkerCall* call, uintptr_t& thread) {
    pthread_t created;
    if (pthread_create(&created, nullptr, runCall, const_cast<WorkerCall*>(call)) != 0) return false;
    thread = static_cast<uintptr_t>(created);
    return true;
}

void joinWorkerThread(uintptr_t thread) { pthread_join(static_cast<pthread_t>(thread), nullptr); }

int32_t systemProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes 1 processor here.
    return n < 1 ? 1 : (n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n));
}

}  // namespace velorin
