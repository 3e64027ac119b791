#ifndef CHANNELCHOOSEROWNER_H
#define CHANNELCHOOSEROWNER_H

// What the channel chooser needs of the screen that opens it: the screen
// keeps one record per channel (0-based index) and knows which of its
// copy flags a chooser mode stands for.
class ChannelChooserOwner {
public:
    // Fetches a channel's current settings into its record; 255 all.
    virtual int chooserRequest(int mode, int channelIndex) = 0;
    // Sets the mode's copy flag in the channel's record; false without one.
    virtual bool chooserMark(int mode, int channelIndex) = 0;
    // Zero-fills the channel's record, keeping its index; false without one.
    virtual bool chooserReset(int channelIndex) = 0;

protected:
    ~ChannelChooserOwner() = default;
};

#endif // CHANNELCHOOSEROWNER_H
