#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Standard error, written to a file while it lives; Warnings() ends the capture and reads it.
class StderrCapture {
public:
    explicit StderrCapture(std::filesystem::path file) : m_file(std::move(file))
    {
        std::fflush(stderr);
        m_saved = dup(2);
        std::FILE* out = std::fopen(m_file.c_str(), "w");
        dup2(fileno(out), 2);
        std::fclose(out);
    }
    ~StderrCapture() { restore(); }
    // The lines GLib and GTK write for a warning or a critical error ("Gtk-CRITICAL **: ...").
    std::string Warnings()
    {
        restore();
        std::ifstream in(m_file);
        std::string line, found;
        while (std::getline(in, line))
            if (line.find("-CRITICAL **") != std::string::npos || line.find("-WARNING **") != std::string::npos)
                found += line + "\n";
        return found;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::filesystem::path m_file;
    int m_saved = -1;
};
