#pragma once

#include <wx/dialog.h>

#include <string>

// What the About box shows, read and formatted without a window. Every file it reads lies in the
// program's folder, never the current one.
struct CtaMiroAboutInfo {
    // What the texts are made from.
    struct Inputs {
        std::string programFolder;
        bool professional = false;  // the edition that adds " プロフェッショナル" to the title
        int frameKind = -1;         // the active frame: 0 EJ, 1 JE, 2 another kind, -1 none
        std::string engineVersion;  // the active frame's engine version
        std::string buildId;
        std::string userName;
        std::string userFolder;
        std::string startTime;
        std::string elapsedTime;
        std::string alignmentLibrary = "libpairsync.so";
    };

    std::string title, version, copyright, build, information, alignmentLine;
    std::string picturePath;  // About.bmp in the program's folder

    static CtaMiroAboutInfo Make(const Inputs& inputs);
    // The alignment library's version through its al_get_version; false when the library or the
    // function cannot be had.
    static bool AlignmentVersion(const std::string& libraryPath, std::string& version);
    // The user the program runs as (at most 260 bytes).
    static std::string UserName();
    // The build identifier this program was built from.
    static std::string BuildId();
};

// The About box ("翻訳エディタのバージョン情報"): the product title, version, rights notice, picture,
// the active window's build text and the user, start-time and alignment-library information.
class CtaMiroAboutDlg : public wxDialog {
public:
    CtaMiroAboutDlg(wxWindow* parent, const CtaMiroAboutInfo& info);
};

class CtaMiroMainFrame;
// Command 57664: the About box over the main window and its active translation window.
void CtaMiroShowAbout(CtaMiroMainFrame* frame);
