/*
 * Supplies the program's entry point, which creates and runs CtaMiroApp.
 */
#include "project/CtaMiroApp.h"

wxIMPLEMENT_APP(CtaMiroApp);
