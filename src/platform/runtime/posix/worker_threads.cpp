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

int32_t systemProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n));
}

}  // namespace velorin
