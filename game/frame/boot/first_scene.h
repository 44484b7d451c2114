#pragma once
// The first scene: the tagged objects of kTAG (UI root with the UI camera, stage camera, three audio
// source objects) and last the boot object, whose creation starts the game.
namespace engine {
class GameObject;
}
class Initialization;

struct FirstScene {
    // Builds the scene in the current app; returns the boot component.
    static Initialization* Build();
};
