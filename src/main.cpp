// The program's entry point: the toolkit creates the one VellarinApp.
#include "Vellarin.h"

wxIMPLEMENT_APP(VellarinApp);
