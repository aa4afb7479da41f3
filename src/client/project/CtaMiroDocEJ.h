/*
 * The constructor fixes the direction at 0, overriding the template's choice.
 */
#pragma once

#include "project/CtaMiroDoc.h"

// The English-to-Japanese translation document.
class CtaMiroDocEJ : public CtaMiroDoc {
public:
    CtaMiroDocEJ() { m_nFixedDirection = 0; }

    wxDECLARE_DYNAMIC_CLASS(CtaMiroDocEJ);
};
