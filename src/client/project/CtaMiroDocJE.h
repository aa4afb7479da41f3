/*
 * The constructor fixes the direction at 1, overriding the template's choice.
 */
#pragma once

#include "project/CtaMiroDoc.h"

// The Japanese-to-English translation document.
class CtaMiroDocJE : public CtaMiroDoc {
public:
    CtaMiroDocJE() { m_nFixedDirection = 1; }

    wxDECLARE_DYNAMIC_CLASS(CtaMiroDocJE);
};
