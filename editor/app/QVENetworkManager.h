#pragma once

// The owner of the live preview link to a device. The link is not built yet: begin
// is where it will start browsing and advertising; here it only counts the calls.

class QVENetworkManager {
public:
    static QVENetworkManager& sharedInstance();
    void begin() { ++beginCount_; }
    int beginCount() const { return beginCount_; }

private:
    int beginCount_ = 0;
};
