// The client takes no command-line options; everything it needs comes from its settings file.
#include <malloc.h>

#include "app/startup.h"

int main(int argc, char** argv) {
  // Every frame builds and frees a few hundred kilobytes of text; without a higher trim threshold
  // glibc hands that memory back to the kernel after each frame, a quarter of the frame's time.
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
  return app::Run(argc, argv);
}
