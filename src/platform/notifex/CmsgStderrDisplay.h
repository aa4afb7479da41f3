#pragma once

#include <cstdio>

#include "notifex/CmsgApi.h"

// The display of a program without windows: every message box and question is written to standard
// error as one line; status texts and the refusal sound are not written. A question is answered
// with its safe choice, No (or Cancel for OK/cancel), since nobody can answer it.
class CmsgStderrDisplay : public CmsgDisplay {
public:
    explicit CmsgStderrDisplay(std::FILE* out = stderr) : m_out(out) {}
    int Show(const CmsgRequest& request) override;

private:
    std::FILE* m_out;
};
