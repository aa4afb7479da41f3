/*
 * Deletes the collected work files on destruction.
 */
#include "modules/wordcount/veskScopeGuards.h"

#include <boost/filesystem/operations.hpp>

namespace vesk {

AutoDeleteFiles::~AutoDeleteFiles() noexcept
{
    for (const auto& path : m_paths) {
        if (path.empty())
            continue;
        // The error_code overloads report failures without throwing; an exception leaving this
        // noexcept destructor would end the program.
        boost::system::error_code ec;
        const boost::filesystem::path target(path.native());
        if (boost::filesystem::exists(target, ec))
            boost::filesystem::remove(target, ec);
    }
}

}  // namespace vesk
