#pragma once
#include <QString>

// How the desktop treats a host edition (its product code compared upper-cased).
enum class ProductFamily {
    SubModule,  // PXD-01: sub-module tabs
    Trade,      // PXB-01 to PXB-05: module tabs of the edition families
    Retail,     // PXC-01: module tabs of family 4
    Accounting, // PXA-01 to PXA-04, PXE-02 to PXE-04: no tabs, the accounting items
    Unknown,
};

ProductFamily ProductFamilyOf(const QString &productId);

// The codes the desktop page opens for: every known family but PXA-01.
bool IsDesktopProduct(const QString &productId);
