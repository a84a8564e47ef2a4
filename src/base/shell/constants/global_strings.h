#pragma once
// English words for genders, default names, the sharing blurb and the possessive form of names.

#include <string>
#include <string_view>

struct GlobalStrings {
    static constexpr std::string_view Female = "female";
    static constexpr std::string_view Male = "male";
    static constexpr std::string_view FemalePronoun = "her";
    static constexpr std::string_view MalePronoun = "him";
    static constexpr std::string_view FemaleShePronoun = "she";
    static constexpr std::string_view MaleHePronoun = "he";
    static constexpr std::string_view FemaleCapitalized = "Female";
    static constexpr std::string_view MaleCapitalized = "Male";
    static constexpr std::string_view FemalePronounCapitalized = "Her";
    static constexpr std::string_view MalePronounCapitalized = "Him";
    static constexpr std::string_view FemaleShePronounCapitalized = "She";
    static constexpr std::string_view MaleHePronounCapitalized = "He";
    static constexpr std::string_view DefaultFemaleName = "Jane Doe";
    static constexpr std::string_view DefaultMaleName = "John Doe";

    // The game's web address (a setting) and the sharing blurb built from it.
    static const std::string& GameWebAddress();
    static void SetGameWebAddress(std::string address);
    static std::string SharingTagString();

    // "Bob" -> "Bob's", "Chris" -> "Chris'", "" stays empty.
    static std::string MakePossessive(std::string_view names);
};
