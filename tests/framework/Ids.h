#pragma once

#include <regex>
#include <stdexcept>
#include <string>

#include "resources/ResourceIdNames.h"

// Transcript text with ids written by name, as scripts may write them: each name of
// resources/ResourceIds.h becomes the number the backends print ("dialog open IDD_AUTH").
inline std::string Ids(const std::string& text) {
    static const std::regex name(R"(\bID[A-Z0-9_]+\b)");
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
        const long id = tavik::resources::FindResourceId(it->str());
        if (id < 0) {
            throw std::invalid_argument("no id is named " + it->str());
        }
        result.append(last, (*it)[0].first).append(std::to_string(id));
        last = (*it)[0].second;
    }
    return result.append(last, text.cend());
}
