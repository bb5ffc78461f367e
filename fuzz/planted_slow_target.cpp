// Not a fuzz target of the game: scripts/fuzz --check builds it to prove that
// a slow or hanging input is reported as a finding. Like SDL, it starts a
// thread of its own that takes SIGALRM, so libFuzzer's own time-out alarm is
// lost, as it was when fuzz_particles ran 42 s inputs to a "clean" end.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::thread([] {
    for (;;) pause();
  }).detach();
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // the fuzzing thread never sees it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && std::memcmp(data, "SLOW", 4) == 0) sleep(4);     // over the time-out, then done
  if (size >= 4 && std::memcmp(data, "HANG", 4) == 0) sleep(3600);  // never done
  return 0;
}
