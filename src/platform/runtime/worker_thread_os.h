#pragma once

// What the worker functions (worker_threads.h) need from the operating system: one thread that
// runs one job call, and the wait for it. Each runtime/<os>/ folder implements these two.

#include <cstdint>

#include "platform/runtime/worker_threads.h"

namespace velorin {

// Starts a thread running call->job(call->index, call->context); the call must stay in place until
// the thread is joined. False, with nothing started, when the system refuses a thread.
bool startWorkerThread(const WorkerCall* call, uintptr_t& thread);
// Waits for the thread to end and releases it.
void joinWorkerThread(uintptr_t thread);

}  // namespace velorin
