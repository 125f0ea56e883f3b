// Start-up and the root model are built by a later step; until then the binary only proves the build.
#include <cstdio>

int main() {
  std::puts("kestrune: start-up not built yet");
  return 0;
}
