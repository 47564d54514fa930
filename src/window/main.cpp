// The program's entry point: the toolkit creates the one VellarinApp.
#include "Vellarin.h"
#include "descriptors.h"

namespace {
// Before the toolkit opens its first file, so that it cannot be given the
// number of a closed standard descriptor.
[[maybe_unused]] const bool kStandardStreamsPrepared = (PrepareStandardStreams(), true);
}  // namespace

wxIMPLEMENT_APP(VellarinApp);
