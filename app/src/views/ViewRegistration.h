#pragma once

class ViewNavigator;
struct ViewContext;

// Makes every screen of the app known to the navigator by its class name; each screen it builds gets
// context. The navigator's pop-ups take the device class of context's model.
void registerViews(ViewNavigator &navigator, const ViewContext &context);
