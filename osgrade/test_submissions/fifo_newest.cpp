// A pagefifo as a student might write it, with one fault: when the frames are full it replaces
// the page loaded last, not the one loaded first.
#include <iomanip>
#include <iostream>
#include <vector>

int main() {
    int n = 0;
    std::cout << "please enter your number of input :";
    std::cin >> n;
    std::cout << "Enter the values for the page :\n";
    std::vector<char> pages;
    for (int i = 0; i < n; ++i) {
        char page = 0;
        if (!(std::cin >> page)) break;
        pages.push_back(page);
    }
    std::cout << " ";
    for (int k = 1; k <= 3; ++k) std::cout << std::setw(8) << "page" << k;
    std::cout << std::endl;
    std::vector<char> frames;
    std::size_t newest = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        bool hit = false;
        for (const char frame : frames) hit = hit || frame == pages[p];
        if (hit) continue;
        if (frames.size() < 3) {
            frames.push_back(pages[p]);
            newest = frames.size() - 1;
        } else {
            frames[newest] = pages[p];
        }
        std::cout << p + 1;
        for (const char frame : frames) std::cout << std::setw(9) << frame;
        std::cout << std::endl;
    }
    return 0;
}
