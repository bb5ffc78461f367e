// the screen controller lives in game_menu.cpp
