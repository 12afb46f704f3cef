/*
 * Runs one worker call per Win32 thread and carries the thread's HANDLE through an integer.
 */
#include "platform/runtime/worker_thread_os.h"

#include <windows.h>

namespace velorin {

namespace {

// Adapts the job to the signature CreateThread expects; the argument is the caller's own
// WorkerCall.
DWORD WINAPI runCall(LPVOID argument) {
    const WorkerCall* call = static_cast<const WorkerCall*>(argument);
    call->job(call->index, call->context);
    return 0;
}

}  // namespace

bool startWorkerThread(const WorkerCall* call, uintptr_t& thread) {
    HANDLE created = CreateThread(nullptr, 0, runCall, const_cast<WorkerCall*>(call), 0, nullptr);
    if (!created) return false;
    // The open handle now belongs to whoever holds this integer, until joinWorkerThread closes it.
    thread = reinterpret_cast<uintptr_t>(created);
    return true;
}

void joinWorkerThread(uintptr_t thread) {
    HANDLE handle = reinterpret_cast<HANDLE>(thread);
    // Waiting comes first: closing a handle neither stops the thread nor waits for it.
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

int32_t systemProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors < 1 ? 1 : static_cast<int32_t>(info.dwNumberOfProcessors);
}

}  // namespace velorin
