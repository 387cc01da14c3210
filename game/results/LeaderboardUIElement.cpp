#include "game/results/LeaderboardUIElement.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/lobby/CountriesFlags.h"

void LeaderboardUIElement::Setup(const LeaderboardElement& leaderboardElement) {
    if (auto* name = m_Description.get())
        name->text = leaderboardElement.description();
    else
        engine::Debug::LogWarning("No description text UI");

    // A score below zero (a truck that never got going) reads as nothing scored.
    if (auto* score = m_Score.get())
        score->text = leaderboardElement.score() < 0 ? "0" : std::to_string(leaderboardElement.score());
    else
        engine::Debug::LogWarning("No score text UI");

    if (auto* badge = m_Badge.get())
        badge->color = leaderboardElement.color();
    else
        engine::Debug::LogWarning("No badge image UI");

    const std::string& code = leaderboardElement.m_countryFlag;
    if (auto* flag = m_flag.get())
        flag->sprite = CountriesFlags::LoadFlag(code);
    else
        engine::Debug::LogWarning("No flag image UI");

    // The table's names keep their leading blank; rows show them as they are.
    if (auto* country = m_CountryName.get())
        country->text = CountriesFlags::GetNameOfCountry(code);
    else
        engine::Debug::LogWarning("No country name text UI");
}
