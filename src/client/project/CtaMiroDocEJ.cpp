/*
 * Registers the class with wxWidgets for creation by class name.
 */
#include "project/CtaMiroDocEJ.h"

wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroDocEJ, CtaMiroDoc);
