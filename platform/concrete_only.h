#pragma once
// Included by every header of a concrete implementation (the simulated PC, the host
// services, the frontends). The editor folders are compiled with VEK_EDITOR_CODE and must
// see the machine through platform/machine.h alone.
#ifdef VEK_EDITOR_CODE
#error "editor code reaches the PC only through the interfaces in platform/"
#endif
