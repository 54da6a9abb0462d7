#pragma once

class BackendClients;
class Platform;
class ModelLocator;
class PropertyFileLoader;
class RatingPrompt;
class StartupRun;
class TrackingHelper;

// What a screen uses of the app's services, handed to it at construction by the factory that the
// application object registers with the navigator. The services outlive every screen.
struct ViewContext {
    Platform &platform;
    ModelLocator &model;
    PropertyFileLoader &loader;
    TrackingHelper &tracking;
    RatingPrompt &ratingPrompt;
    BackendClients &backends;
    // The run's start-up, which the home screens follow.
    StartupRun &startup;
};
