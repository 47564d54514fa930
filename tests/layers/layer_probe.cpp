// Built only by the layer tests: includes the one header that
// LAYER_PROBE_HEADER names, with the include path of one layer's library.
#include LAYER_PROBE_HEADER

int layer_probe_compiled() { return 0; }
