// TXlsxCell: the content of one worksheet cell: a number, a text, a truth value or an error
// code, and for a formula cell its formula text beside the value last computed for it.
#pragma once

#include <string>

struct TXlsxCell
{
    enum class EKind
    {
        Empty,
        Number,
        Text,
        Boolean,
        /// An error value such as "#REF!", kept as its text.
        Error,
    };

    EKind kind = EKind::Empty;
    /// The number, or 0/1 for a truth value.
    double number = 0.0;
    /// The text, or the error code.
    std::string text;
    /// The formula without its leading "="; empty for a plain value.
    std::string formula;

    bool HasFormula() const { return !formula.empty(); }
    bool IsNumber() const { return kind == EKind::Number; }
    bool IsText() const { return kind == EKind::Text; }

    friend bool operator==(const TXlsxCell&, const TXlsxCell&) = default;
};
