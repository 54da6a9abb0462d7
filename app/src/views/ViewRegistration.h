#pragma once

class ViewNavigator;

// Makes every screen of the app known to the navigator by its class name.
void registerViews(ViewNavigator &navigator);
