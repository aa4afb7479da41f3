#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>

#include "modules/opt/CoptAccelData.h"

// Key entries as the shortcut files hold them.
inline uint32_t accelKey(uint32_t modifiers, uint32_t code)
{
    return optAccelKey::Make(optAccelKey::kVirtKey | optAccelKey::kNoInvert | modifiers, code);
}
constexpr uint32_t kCtrl = optAccelKey::kControl;
constexpr uint32_t kShift = optAccelKey::kShift;
constexpr uint32_t kAlt = optAccelKey::kAlt;

// The bytes of a shortcut file: little-endian words.
inline std::string aclBytes(std::initializer_list<uint32_t> words)
{
    std::string bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
    return bytes;
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// While it lives, no file of the process may grow past a few bytes: writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A small program's menus: the main window, an EJ and a JE document (the JE menu also holds the
// claim translation, a recent file and an item whose command no accelerator names).
inline const char* kFixtureMenus = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxMenuBar" name="MENU_610">
    <object class="wxMenu"><label>ファイル(&amp;F)</label>
      <object class="wxMenu"><label>新規作成(&amp;N)</label>
        <object class="wxMenuItem" name="ID_36101"><label>EJ[英→日](&amp;E)</label></object>
      </object>
      <object class="wxMenuItem" name="ID_57601"><label>開く(&amp;O)...</label></object>
    </object>
  </object>
  <object class="wxMenuBar" name="MENU_611">
    <object class="wxMenu"><label>ファイル(&amp;F)</label>
      <object class="wxMenu"><label>新規作成(&amp;N)</label>
        <object class="wxMenuItem" name="ID_36101"><label>EJ[英→日](&amp;E)</label></object>
      </object>
      <object class="wxMenuItem" name="ID_57601"><label>開く(&amp;O)...</label></object>
      <object class="separator"/>
      <object class="wxMenuItem" name="ID_57616"><label>最近使ったファイル</label></object>
    </object>
    <object class="wxMenu"><label>編集(&amp;E)</label>
      <object class="wxMenuItem" name="ID_57642"><label>すべて選択(&amp;A)</label></object>
      <object class="wxMenuItem" name="ID_36004"><label>検索(&amp;F)...</label></object>
    </object>
    <object class="wxMenu"><label>翻訳(&amp;T)</label>
      <object class="wxMenuItem" name="ID_36021"><label>翻訳(&amp;T)</label></object>
    </object>
  </object>
  <object class="wxMenuBar" name="MENU_612">
    <object class="wxMenu"><label>編集(&amp;E)</label>
      <object class="wxMenuItem" name="ID_57642"><label>すべて選択(&amp;A)</label></object>
    </object>
    <object class="wxMenu"><label>翻訳(&amp;T)</label>
      <object class="wxMenuItem" name="ID_36021"><label>翻訳(&amp;T)</label></object>
      <object class="wxMenuItem" name="ID_36022"><label>翻訳中止(&amp;S)</label></object>
      <object class="wxMenuItem" name="ID_36167"><label>クレーム翻訳(&amp;C)</label></object>
    </object>
  </object>
</resource>
)";

// Their accelerators: the EJ and JE resources give Ctrl+T to different commands.
inline const char* kFixtureAccels = R"(
611 Ctrl+A 57642
611 Ctrl+T 36021
611 Ctrl+F 36004
612 Ctrl+T 36022
612 Esc 36022
610 Ctrl+O 57601
610 F6 57680
)";
