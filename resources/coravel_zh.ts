<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddChannelDevDlg</name>
    <message>
        <source>AddChannelDevDlg</source>
        <translation>AddChannelDevDlg</translation>
    </message>
    <message>
        <source>Designated DeviceLogin Settings</source>
        <translation>指定设备登录设置</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>VXP</source>
        <translation>VXP</translation>
    </message>
    <message>
        <source>ONVIF</source>
        <translation>ONVIF</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The IP address can not be empty</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>The port cannot be empty</source>
        <translation>端口不能为空</translation>
    </message>
    <message>
        <source>IP address is not legal</source>
        <translation>IP地址不合法</translation>
    </message>
    <message>
        <source>The device has already existed</source>
        <translation>该设备已存在</translation>
    </message>
</context>
<context>
    <name>AddPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Add Preset Point</source>
        <translation>添加预置点</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>The Preset point can not be empty</source>
        <translation>预置点不能为空</translation>
    </message>
    <message>
        <source>Preset point:%s</source>
        <translation>预置点:%s</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Whether to overwrite the previous preset point position</source>
        <translation>是否覆盖原来的预置点位置</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CNVRConfig</name>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Peripherals</source>
        <translation>外设</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>系统配置</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Stream Config</source>
        <translation>码流配置</translation>
    </message>
    <message>
        <source>Preview Config</source>
        <translation>预览配置</translation>
    </message>
    <message>
        <source>Network Config</source>
        <translation>网络配置</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>录像配置</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Maintain</source>
        <translation>维护</translation>
    </message>
    <message>
        <source>Disk Browse</source>
        <translation>磁盘浏览</translation>
    </message>
    <message>
        <source>GB28181</source>
        <translation>GB28181</translation>
    </message>
</context>
<context>
    <name>CSystemConfig</name>
    <message>
        <source>CSystemConfig</source>
        <translation>CSystemConfig</translation>
    </message>
</context>
<context>
    <name>ChannelEditDevDlg</name>
    <message>
        <source>ChannelEditDevDlg</source>
        <translation>ChannelEditDevDlg</translation>
    </message>
    <message>
        <source>Login Setting</source>
        <translation>登录设置</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>VXP</source>
        <translation>VXP</translation>
    </message>
    <message>
        <source>ONVIF</source>
        <translation>ONVIF</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>-Login Set</source>
        <translation>-登录设置</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>The port cannot be empty</source>
        <translation>端口不能为空</translation>
    </message>
</context>
<context>
    <name>ChannelModifyAllIPDlg</name>
    <message>
        <source>ChannelModifyAllIPDlg</source>
        <translation>ChannelModifyAllIPDlg</translation>
    </message>
    <message>
        <source>Batch Modify IP</source>
        <translation>批量修改IP</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The IP address can not be null</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The Subnet mask can not be null</source>
        <translation>子网掩码不能为空</translation>
    </message>
    <message>
        <source>The Gateway can not be null</source>
        <translation>网关不能为空</translation>
    </message>
    <message>
        <source>The IP address is the same as the gateway</source>
        <translation>IP地址与网关相同</translation>
    </message>
    <message>
        <source>IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>IP与子网掩码不一致，现使用原有设置！</translation>
    </message>
    <message>
        <source>IP address is invalid</source>
        <translation>IP地址无效</translation>
    </message>
    <message>
        <source>Input is not legal</source>
        <translation>输入不合法</translation>
    </message>
    <message>
        <source>The IP address is occupied</source>
        <translation>该IP地址已被占用</translation>
    </message>
</context>
<context>
    <name>ChannelModifyIPDlg</name>
    <message>
        <source>ChannelModifyIPDlg</source>
        <translation>ChannelModifyIPDlg</translation>
    </message>
    <message>
        <source>Modify IPAddress</source>
        <translation>修改IP地址</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Modify IP-</source>
        <translation>修改IP-</translation>
    </message>
    <message>
        <source>The IP address can not be empty</source>
        <translation>IP地址不能为空</translation>
    </message>
    <message>
        <source>The Subnet mask can not be empty</source>
        <translation>子网掩码不能为空</translation>
    </message>
    <message>
        <source>The Gateway can not be empty</source>
        <translation>网关不能为空</translation>
    </message>
    <message>
        <source>The IP address is the same as the gateway</source>
        <translation>IP地址与网关相同</translation>
    </message>
    <message>
        <source>The username cannot be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password cannot be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>Input is not legal</source>
        <translation>输入不合法</translation>
    </message>
    <message>
        <source>Modify the IP failure, please re-enter IP!</source>
        <translation>修改IP失败，请重新输入IP！</translation>
    </message>
    <message>
        <source>IP and Subnet mask is inconsistent,now use old settings!</source>
        <translation>IP与子网掩码不一致，现使用原有设置！</translation>
    </message>
    <message>
        <source>IP address is invalid</source>
        <translation>IP地址无效</translation>
    </message>
    <message>
        <source>The IP address is occupied</source>
        <translation>该IP地址已被占用</translation>
    </message>
</context>
<context>
    <name>Coravel</name>
    <message>
        <source>Main View</source>
        <translation>主视图</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>本地配置</translation>
    </message>
    <message>
        <source>admin</source>
        <translation>admin</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No operation permission!</source>
        <translation>没有操作权限！</translation>
    </message>
    <message>
        <source>Control version</source>
        <translation>控件版本</translation>
    </message>
    <message>
        <source>Software Version:%1</source>
        <translation>软件版本:%1</translation>
    </message>
</context>
<context>
    <name>CoravelClass</name>
    <message>
        <source>Coravel</source>
        <translation>Coravel</translation>
    </message>
</context>
<context>
    <name>DelPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Delete Preset Point</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>LoginParentWidget</name>
    <message>
        <source>LoginParentWidget</source>
        <translation>LoginParentWidget</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>LoginWidget</source>
        <translation>LoginWidget</translation>
    </message>
    <message>
        <source>Network Video Recorder</source>
        <translation>网络视频录像机</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Install Control</source>
        <translation>安装控件</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The username can not be empty</source>
        <translation>用户名不能为空</translation>
    </message>
    <message>
        <source>The password can not be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connect failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Login successfully</source>
        <translation>登录成功</translation>
    </message>
    <message>
        <source>Username or password is error</source>
        <translation>用户名或密码错误</translation>
    </message>
</context>
<context>
    <name>MainChannelManageWidget</name>
    <message>
        <source>MainChannelManageWidget</source>
        <translation>MainChannelManageWidget</translation>
    </message>
    <message>
        <source>Video Management</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Searched device</source>
        <translation>搜索到的设备</translation>
    </message>
    <message>
        <source>Added device</source>
        <translation>已添加的设备</translation>
    </message>
    <message>
        <source>Search Dev</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>修改IP</translation>
    </message>
    <message>
        <source>Batch Modify</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>NVR Network Set</source>
        <translation>NVR网络设置</translation>
    </message>
    <message>
        <source>Modify the Channel</source>
        <translation>修改通道</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>connection succeed</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>Connection failed: username or password is error</source>
        <translation>连接失败：用户名或密码错误</translation>
    </message>
    <message>
        <source>Connection failure: network limit</source>
        <translation>连接失败：网络受限</translation>
    </message>
    <message>
        <source>Connection failed: communication error</source>
        <translation>连接失败：通信错误</translation>
    </message>
    <message>
        <source>Connection failed: other errors</source>
        <translation>连接失败：其他错误</translation>
    </message>
    <message>
        <source>Has been disconnected</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>Get configuration failed</source>
        <translation>获取配置失败</translation>
    </message>
    <message>
        <source>Disconnected from the network</source>
        <translation>网络已断开</translation>
    </message>
    <message>
        <source>IP conflict</source>
        <translation>IP冲突</translation>
    </message>
    <message>
        <source>lack of resources</source>
        <translation>资源不足</translation>
    </message>
    <message>
        <source>Bit stream exception</source>
        <translation>码流异常</translation>
    </message>
    <message>
        <source>main stream disconnect</source>
        <translation>主码流断开</translation>
    </message>
    <message>
        <source>sub stream disconnect</source>
        <translation>子码流断开</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Channel Names</source>
        <translation>通道名称</translation>
    </message>
    <message>
        <source>File System Version</source>
        <translation>文件系统版本</translation>
    </message>
    <message>
        <source>CH.</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Not enough IP addresses after the start address</source>
        <translation>起始地址之后的IP地址不足</translation>
    </message>
    <message>
        <source>IP address %1 is not legal</source>
        <translation>IP地址%1不合法</translation>
    </message>
    <message>
        <source>IP address %1 is invalid</source>
        <translation>IP地址%1无效</translation>
    </message>
    <message>
        <source>The IP address %1 is occupied</source>
        <translation>IP地址%1已被占用</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>MainViewConsoleForm</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Patroling...</source>
        <translation>轮巡中...</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Stop All</source>
        <translation>全部停止</translation>
    </message>
    <message>
        <source>Start Patrol</source>
        <translation>开始轮巡</translation>
    </message>
    <message>
        <source>Stop Patrol</source>
        <translation>停止轮巡</translation>
    </message>
</context>
<context>
    <name>MainviewDeviceList</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Auto play the group dev</source>
        <translation>自动播放该组设备</translation>
    </message>
</context>
<context>
    <name>MainviewPTZWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source> Advanced</source>
        <translation> 高级</translation>
    </message>
    <message>
        <source>Upper left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Upper right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Left lower</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Low right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Exposure+</source>
        <translation>光圈+</translation>
    </message>
    <message>
        <source>Exposure-</source>
        <translation>光圈-</translation>
    </message>
    <message>
        <source>Focus+</source>
        <translation>聚焦+</translation>
    </message>
    <message>
        <source>Focus-</source>
        <translation>聚焦-</translation>
    </message>
    <message>
        <source>Aperture+</source>
        <translation>变倍+</translation>
    </message>
    <message>
        <source>Aperture-</source>
        <translation>变倍-</translation>
    </message>
    <message>
        <source>Preset point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>轨迹</translation>
    </message>
    <message>
        <source>cruise</source>
        <translation>巡航</translation>
    </message>
    <message>
        <source>Black and white mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Mirror off</source>
        <translation>镜像关</translation>
    </message>
    <message>
        <source>Mirror on</source>
        <translation>镜像开</translation>
    </message>
    <message>
        <source>Image freeze off</source>
        <translation>画面冻结关</translation>
    </message>
    <message>
        <source>Image freeze on</source>
        <translation>画面冻结开</translation>
    </message>
    <message>
        <source>Digital zoom off</source>
        <translation>数字变倍关</translation>
    </message>
    <message>
        <source>Digital zoom on</source>
        <translation>数字变倍开</translation>
    </message>
    <message>
        <source>Screen off</source>
        <translation>屏幕关</translation>
    </message>
    <message>
        <source>Screen on</source>
        <translation>屏幕开</translation>
    </message>
    <message>
        <source>Low illumination off</source>
        <translation>低照度关</translation>
    </message>
    <message>
        <source>Low illumination on</source>
        <translation>低照度开</translation>
    </message>
    <message>
        <source>Backlight compensation off</source>
        <translation>背光补偿关</translation>
    </message>
    <message>
        <source>Backlight compensation on</source>
        <translation>背光补偿开</translation>
    </message>
    <message>
        <source>Camera reset</source>
        <translation>摄像机复位</translation>
    </message>
    <message>
        <source>Self-balancing</source>
        <translation>自动白平衡</translation>
    </message>
    <message>
        <source>Self-balancing manual</source>
        <translation>手动白平衡</translation>
    </message>
    <message>
        <source>White balance R</source>
        <translation>白平衡 R</translation>
    </message>
    <message>
        <source>White balance B</source>
        <translation>白平衡 B</translation>
    </message>
    <message>
        <source>White balance M</source>
        <translation>白平衡 M</translation>
    </message>
    <message>
        <source>White balance G</source>
        <translation>白平衡 G</translation>
    </message>
    <message>
        <source>default setting</source>
        <translation>默认设置</translation>
    </message>
    <message>
        <source>Control the menu</source>
        <translation>菜单控制</translation>
    </message>
    <message>
        <source>Patrol</source>
        <translation>巡航</translation>
    </message>
    <message>
        <source>The tour stop</source>
        <translation>巡航停止</translation>
    </message>
    <message>
        <source>Line sweep start point</source>
        <translation>线扫起点</translation>
    </message>
    <message>
        <source>Line sweep end point</source>
        <translation>线扫终点</translation>
    </message>
    <message>
        <source>Line sweep on</source>
        <translation>线扫开</translation>
    </message>
    <message>
        <source>Line sweep off</source>
        <translation>线扫关</translation>
    </message>
    <message>
        <source>Turn on automatic tracking</source>
        <translation>开启自动跟踪</translation>
    </message>
    <message>
        <source>Turn off automatic tracking</source>
        <translation>关闭自动跟踪</translation>
    </message>
    <message>
        <source>Open the mode path</source>
        <translation>开启模式路径</translation>
    </message>
    <message>
        <source>Set the mode path</source>
        <translation>设置模式路径</translation>
    </message>
    <message>
        <source>Wipers 1 on</source>
        <translation>雨刷 1 开</translation>
    </message>
    <message>
        <source>Wipers 1 off</source>
        <translation>雨刷 1 关</translation>
    </message>
    <message>
        <source>Wipers 2 on</source>
        <translation>雨刷 2 开</translation>
    </message>
    <message>
        <source>Wipers 2 off</source>
        <translation>雨刷 2 关</translation>
    </message>
    <message>
        <source>Color black and white automatic</source>
        <translation>彩色黑白自动</translation>
    </message>
    <message>
        <source>Wide dynamic open</source>
        <translation>宽动态开</translation>
    </message>
    <message>
        <source>Wide dynamic off</source>
        <translation>宽动态关</translation>
    </message>
</context>
<context>
    <name>MainviewVideoWidget</name>
    <message>
        <source>MainviewVideoWidget</source>
        <translation>MainviewVideoWidget</translation>
    </message>
</context>
<context>
    <name>PTZPresetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>set watch points</source>
        <translation>设置守望点</translation>
    </message>
    <message>
        <source>Call preset point</source>
        <translation>调用预置点</translation>
    </message>
    <message>
        <source>Add a preset point</source>
        <translation>添加预置点</translation>
    </message>
    <message>
        <source>Delete preset points</source>
        <translation>删除预置点</translation>
    </message>
    <message>
        <source>Preset point:</source>
        <translation>预置点:</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please select a preset point</source>
        <translation>请选择一个预置点</translation>
    </message>
</context>
<context>
    <name>PasswordWarningDlg</name>
    <message>
        <source>PasswordWarningDlg</source>
        <translation>PasswordWarningDlg</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Current password is set as default, please protect your privacy and modify the password</source>
        <translation>当前密码为默认密码，为保护您的隐私，请修改密码</translation>
    </message>
    <message>
        <source>[OK]:  Will enter the change password interface</source>
        <translation>[确定]:  将进入修改密码界面</translation>
    </message>
</context>
<context>
    <name>QCoravelMessageBox</name>
    <message>
        <source>QCoravelMessageBox</source>
        <translation>QCoravelMessageBox</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QSysConfigLabel</name>
    <message>
        <source>QSysConfigLabel</source>
        <translation>导航标签</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>下</translation>
    </message>
</context>
<context>
    <name>RunPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Run Preset Point</source>
        <translation>调用预置点</translation>
    </message>
    <message>
        <source>Preset Point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>调用</translation>
    </message>
</context>
<context>
    <name>ToolPage</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Control panel</source>
        <translation>控制面板</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分隔</translation>
    </message>
</context>
<context>
    <name>VideoForm</name>
    <message>
        <source>Video Manage</source>
        <translation>视频管理</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Show main stream</source>
        <translation>显示主码流</translation>
    </message>
    <message>
        <source>Manual recording</source>
        <translation>手动录像</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Open the intercom</source>
        <translation>打开对讲</translation>
    </message>
    <message>
        <source>Turn on the sound</source>
        <translation>打开声音</translation>
    </message>
    <message>
        <source>Sys.Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source> Stop Record</source>
        <translation> 停止录像</translation>
    </message>
    <message>
        <source>Turn off the sound</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Failed to create file directory</source>
        <translation>创建文件目录失败</translation>
    </message>
    <message>
        <source>Save Path: %1</source>
        <translation>保存路径：%1</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>The device does not support audio!</source>
        <translation>设备不支持音频！</translation>
    </message>
    <message>
        <source>Failure!</source>
        <translation>失败！</translation>
    </message>
    <message>
        <source>Show sub-stream</source>
        <translation>显示子码流</translation>
    </message>
</context>
<context>
    <name>VideoFormConsole</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>sound</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Intercom</source>
        <translation>对讲</translation>
    </message>
</context>
<context>
    <name>VideoRecordStatus</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>WatchPresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>获取</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>preset set</source>
        <translation>预置点设置</translation>
    </message>
    <message>
        <source>Preset point</source>
        <translation>预置点</translation>
    </message>
    <message>
        <source>watch postion</source>
        <translation>守望位置</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>please select a preset point</source>
        <translation>请选择一个预置点</translation>
    </message>
</context>
</TS>
