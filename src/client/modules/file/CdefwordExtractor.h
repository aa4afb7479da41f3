#pragma once

class CdataAppParam;

// The defined-word extraction of a newly opened document.
class CdefwordExtractor {
public:
    // True when both pattern files are installed: data/extr_en.txt of the EJ system folder and
    // data/extr_ja.txt of the JE system folder.
    static bool CanExtract(const CdataAppParam& settings);
};
