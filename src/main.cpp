// Placeholder entry point until the Qt platform lands.
int main() { return 0; }
