/*
 * Lays out under a temporary root the files the program expects around its own folder, so that
 * tests can start it from real files. SetUp must run before programFolder() or writeDefaults() is
 * used, since both build on m_inst, which is set there.
 */
#pragma once

#include "SettingsTestHome.h"
#include "modules/data/CdataAppParam.h"

// A temporary home and a fake installation: <root>/inst/bin is the program's folder with its
// DefaultSettings.ini, beside the installation's ej/ and je/ folders.
class FakeInstallation : public SettingsTestHome {
protected:
    // Two categories to match CategoryCount, one colour written with blanks after the commas and
    // one without.
    static constexpr const char* kShippedDefaults =
        "[RegistryKey]\n"
        "Company=Kelmora\n"
        "Product=Mirel-TolmeckV4\n"
        "[BOOKMARK_ENV]\n"
        "CategoryCount=2\n"
        "CategoryName01=重要\n"
        "CategoryColor01=255, 0, 0\n"
        "CategoryName02=確認\n"
        "CategoryColor02=0,0,255\n";

    void SetUp() override
    {
        SettingsTestHome::SetUp();
        m_inst = m_root / "inst";
        std::filesystem::create_directories(m_inst / "bin");
        writeFile(m_inst / "ej" / "data" / "stopwords.txt", "the\n");
        writeFile(m_inst / "je" / "data" / "stopwords.txt", "の\n");
        writeFile(m_inst / "ej" / "style" / "Contract.ini", "[A]\n");
        writeFile(m_inst / "ej" / "style" / "#default#.ini", "[A]\n");
        // Contract and Manual each lie on one side, so a test can tell ej from je by the name.
        writeFile(m_inst / "je" / "style" / "Manual.ini", "[A]\n");
        writeFile(m_inst / "learn" / "learn.dat", "L");
        writeFile(m_inst / "learn" / "xml" / "rules.xml", "<x/>");
        std::filesystem::create_directories(m_inst / "learn" / "sub");
        writeDefaults(kShippedDefaults);
    }
    void writeDefaults(const std::string& text) { writeFile(m_inst / "bin" / "DefaultSettings.ini", text); }
    std::string programFolder() const { return (m_inst / "bin").string(); }
    // Ends in a slash so that a name can be appended directly.
    std::string userFolder() const { return (m_root / "home" / ".local" / "share" / "Kelmora" / "Mirel").string() + "/"; }

    std::filesystem::path m_inst;
};
