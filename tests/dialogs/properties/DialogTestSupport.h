// Shared ground of the property-dialog tests: the headless host installed, the modeller's
// string table, and the temperature shown in a unit of the test's choice.
#pragma once

#include "ui/IDialogServices.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

/// Quantities of the built-in units table.
inline constexpr int kQuantityPressure = 15;
inline constexpr int kQuantityTemperature = 19;
inline constexpr int kQuantityTime = 23;
inline constexpr int kQuantityVelocity = 25;
inline constexpr int kQuantityFlowRate = 28;

/// A range check's message: its format (one "%g") with the limit as shown.
inline std::string LimitMessage(const char* format, double limit)
{
    char text[128];
    std::snprintf(text, sizeof text, format, limit);
    return text;
}

class CDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_units = TRegistry<IDialogServices>::Get().GetUnitsTable();
        ASSERT_NE(m_units, nullptr);
        m_temperatureUnit = m_units->GetQuantity(kQuantityTemperature)->GetSelectedIndex();
    }
    void TearDown() override
    {
        m_units->GetQuantity(kQuantityTemperature)->SetSelectedIndex(m_temperatureUnit);
        m_host.Uninstall();
    }
    /// 0 K, 1 C, 2 F.
    void SelectTemperatureUnit(int unit)
    {
        ASSERT_TRUE(m_units->GetQuantity(kQuantityTemperature)->SetSelectedIndex(unit));
    }
    /// The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    CHeadlessHost m_host;
    CUnitsTable* m_units = nullptr;
    int m_temperatureUnit = 0;
};
