// The client takes no command-line options; everything it needs comes from its settings file.
#include "internal/app/startup.h"

int main(int argc, char** argv) {
  return internal::app::Run(argc, argv);
}
