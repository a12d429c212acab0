# What `cmake --install` puts where in a Windows build, and the installer and
# portable archive CPack makes of it (`make package-windows`).
