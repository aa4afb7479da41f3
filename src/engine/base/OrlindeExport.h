#pragma once

// Marks what liborlinde.so exports: the C interface functions and the exported classes.
// Everything else in the engine is built with hidden visibility.
#define ORLINDE_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define ORLINDE_C_API extern "C" ORLINDE_API
#else
#define ORLINDE_C_API ORLINDE_API
#endif
