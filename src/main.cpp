// The program's entry point: the toolkit creates the one VellarinApp.
#include "Vellarin.h"
#include "descriptors.h"

#ifdef _WIN32
wxIMPLEMENT_APP(VellarinApp);
#else
wxIMPLEMENT_APP_NO_MAIN(VellarinApp);

int main(int argc, char** argv)
{
    // Before the toolkit opens its first file, so that it cannot be given
    // the number of a closed standard descriptor.
    PrepareStandardStreams();
    return wxEntry(argc, argv);
}
#endif
