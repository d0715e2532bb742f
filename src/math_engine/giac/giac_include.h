// Giac's headers as the installed library was built. Without its config first,
// SIZEOF_VOID_P is unknown when first.h decides the pointer layout, and the constants
// (plus_inf, cst_i...) are objects, not references, in the shipped library: a mismatch
// makes the inline gen destructor crash inside the library's own start-up.
#pragma once

#include <giac/config.h>
#ifndef GIAC_GENERIC_CONSTANTS
#define GIAC_GENERIC_CONSTANTS
#endif
#include <giac/giac.h>
