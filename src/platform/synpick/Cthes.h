#pragma once

#include <string>
#include <vector>

#include "synpick/CthesData.h"

class wxWindow;
class wxDialog;

// The thesaurus dialog: the meanings of a word with their synonyms, from the English thesaurus of
// the installation (its common folder's "mythes", else the system's /usr/share/mythes). The
// caller passes the common folder (empty when it has none), so this layer needs none of the
// program's settings. A word
// that is not English, or a missing or damaged thesaurus, shows an empty list and says why.
class Cthes {
public:
    // Modal over parent with the word (Shift-JIS); 1 when the user chose a word (GetWord), else 0.
    static int createThesDlg(wxWindow* parent, const std::string& commonFolder, const std::string& word);
    // The chosen word (Shift-JIS).
    static std::string GetWord();

    // The dialog itself, for showing without waiting (tests); the caller owns it.
    static wxDialog* MakeDialog(wxWindow* parent, const std::string& commonFolder, const std::string& word);
    // The folders searched for the thesaurus.
    static std::vector<std::string> Folders(const std::string& commonFolder);
};
