/*
 * Declares an adapter without fields: it keeps no pointer to the manager, so a manager that
 * appears or goes later is noticed at the next call. In the parameters, net is a path on the
 * shared folder and local is the downloaded copy.
 */
#pragma once

#include "modules/opt/IoptSharedDicts.h"

// The dictionary requests' shared-file services over the program's shared-file manager; inactive
// while there is none.
class CoptSharedDicts : public IoptSharedDicts {
public:
    static CoptSharedDicts& Get();

    bool IsActive() const override;
    bool ToNetPath(const std::string& path, std::string& net) const override;
    int Download(int kind, const std::string& net, std::string& local) override;
    void DeleteFiles(int kind, const std::string& local) override;
    void Record(int kind, const std::string& net, const std::string& local, const std::string& name) override;
    std::string NetPathOf(int kind, const std::string& local) const override;
    int CheckWritePermission(int kind, const std::string& local, std::string& text) const override;
    bool CanWrite(int kind, const std::string& net) const override;
    int RenameNetCopy(int kind, const std::string& net, const std::string& name) override;
    void UpdateModTime(int kind, const std::string& net) override;
    void WriteErrorLog(int line, int code, const std::string& path) override;
    // True also without a manager; on false the user has already been told.
    bool WaitForDictAccess(int kind, const std::string& local, const std::string& name, int ms) override;
};
