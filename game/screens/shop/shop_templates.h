#pragma once
// Registers the shop's templates (ShopScreens::Install calls it; tests call it alone).
void RegisterShopTemplates();
