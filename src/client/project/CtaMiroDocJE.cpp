/*
 * Registers the class with wxWidgets for creation by class name.
 */
#include "project/CtaMiroDocJE.h"

wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroDocJE, CtaMiroDoc);
