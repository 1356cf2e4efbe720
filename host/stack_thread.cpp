/*
 * Starts a thread that calls the function through a trampoline, then blocks until it ends. The
 * function is passed by address, not copied, which works because the caller's object outlives the
 * wait.
 */
#include "host/stack_thread.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace host {

namespace {

#ifdef _WIN32
// An exception must not leave the function: nothing on this thread would catch it and the program
// would end.
unsigned __stdcall trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return 0;
}
#else
void* trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}
#endif

}  // namespace

bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& fn) {
  void* arg = const_cast<std::function<void()>*>(&fn);
#ifdef _WIN32
  // The flag makes stackBytes the reserved size; without it the number sets the initially
  // committed size.
  const auto handle = _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), trampoline, arg,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) return false;
  WaitForSingleObject(reinterpret_cast<HANDLE>(handle), INFINITE);
  CloseHandle(reinterpret_cast<HANDLE>(handle));
  return true;
#else
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  // If the size is refused, no thread is created.
  const bool ok =
      pthread_attr_setstacksize(&attr, stackBytes) == 0 && pthread_create(&thread, &attr, trampoline, arg) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) return false;
  pthread_join(thread, nullptr);
  return true;
#endif
}

}  // namespace host
