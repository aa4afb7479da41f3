#pragma once

#include "pipeline/EngineStages.h"
#include "table/MtbFile.h"

#include <memory>
#include <string>

// The stages the engine runs until each has its whole form. The dictionary set (dict/), the
// morphology (morph/), the analysis (analysis/, whose search is itself a stand-in for now) and the
// English generation (generate/, whose tree is a noun per phrase for now) are the real stages; what
// stays here is a dictionary set that opens only the table file.

// A dictionary set that opens only the table file, for engines run over a folder without
// dictionaries.
class StandinDictionarySet : public DictionarySetStage {
public:
    // Opens the first of jesyst.mtb, jcsyst.mtb, jksyst.mtb and jtsyst.mtb in folder; false when
    // none opens or a folder was set already.
    bool SetSystemDir(const std::string& folder) override;
    const MtbFile& TableFile() const override { return m_tables; }
    // No dictionary is opened: true.
    bool OpenSystemDictionaries(const std::string& code) override;
    bool OpenWordFormDict(const std::string& folder) override;
    std::string Stamp() const override { return std::string(); }
    void CloseAll() override {}

private:
    std::string m_folder;
    MtbFile m_tables;
};

// The stand-in stages; the front end is left to the engine's interface layer.
EngineStages MakeStandinStages();
