#pragma once

// The frame's pictures live in a resource of this static library; whoever
// shows one (the frame's windows, the launcher's connection dialog)
// registers the resource first. It is registered once.
class FrameImages
{
public:
    static void init();
};
